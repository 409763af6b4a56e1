/*
 * Creates a uniquely named file in the target's folder and later renames it over the target. The
 * target is first resolved through symbolic links, so the file a link names is replaced and the
 * link stays. The destructor removes a temporary file that was never committed. commit flushes the
 * folder so that the rename reaches the disk.
 */
#include "TempFile.h"

#include "Paths.h"
#include "SecureMemory.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmoran {
namespace {

std::string resolvedPath(const std::string& path)
{
    // Passing nullptr makes realpath allocate the result, which is released with free.
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return path; // a new file, or a dangling name: replaced as it is named
    std::string result(real);
    std::free(real);
    return result;
}

void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

TempFile::TempFile(const std::string& target) : target_(resolvedPath(target))
{
    // Placing the file in the target's own folder keeps the rename inside one folder.
    path_ = folderOf(target_) + "/VLMXXXXXX";
    // mkostemp replaces the six X's in place, which is why the buffer is passed.
    const int fd = ::mkostemp(path_.data(), O_CLOEXEC);
    if (fd < 0)
        wipeString(path_);
    else
        file_ = File(fd);
}

TempFile::~TempFile()
{
    if (!path_.empty() && !committed_)
        ::unlink(path_.c_str());
    wipeString(path_);
    wipeString(target_);
}

void TempFile::setMode(unsigned mode, unsigned owner, unsigned group)
{
    ::fchmod(file_.fd(), mode & 07777);
    if (::fchown(file_.fd(), owner, group) != 0) {
        // Only root may give a file away; otherwise the new file stays ours.
    }
}

bool TempFile::finish()
{
    // The file is closed only after the sync succeeds.
    return file_.sync() && file_.close();
}

bool TempFile::commit()
{
    if (::rename(path_.c_str(), target_.c_str()) != 0)
        return false;
    committed_ = true;
    syncFolder(folderOf(target_));
    return true;
}

unsigned newFileMode()
{
    // The umask can only be read by setting it, so it is set to 0 and restored at once. A mask of
    // 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}

} // namespace velmoran
