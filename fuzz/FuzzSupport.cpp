/*
 * Helpers for fuzz targets. Inputs are written into one private folder per process, which is made
 * on first use and removed with its contents at exit. require aborts with a message, so a broken
 * property counts as a crash. The outcome checker tests which files a restore left behind.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace velmoran::fuzz {
namespace {

// The private folder under TMPDIR (or /tmp), made on first use.
class WorkFolder {
public:
    WorkFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        // mkdtemp fills in the XXXXXX in place, so the pattern's own buffer is passed. An empty
        // TMPDIR counts as unset.
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/velmoran-fuzz-XXXXXX";
        require(::mkdtemp(pattern.data()) != nullptr, "a private temporary folder");
        path_ = pattern;
    }
    ~WorkFolder()
    {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& workFolder()
{
    // A function-local static: the folder is made on the first call and removed at program exit.
    static const WorkFolder folder;
    return folder.path();
}

} // namespace

std::string pathFor(const std::string& name)
{
    return workFolder() + "/" + name;
}

std::string writeInput(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    const std::string path = pathFor(name);
    // A conversion may have replaced the file by one with other permission bits: start anew.
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    require(fd >= 0, "the input file can be created");
    std::size_t done = 0;
    while (done < size) {
        const ssize_t w = ::write(fd, data + done, size - done);
        // A write that returns 0 or fails aborts; there is no retry.
        require(w > 0, "the input file can be written");
        done += static_cast<std::size_t>(w);
    }
    ::close(fd);
    return path;
}

std::int64_t fileLength(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

void requireSafeName(const std::string& name)
{
    require(!name.empty() && name != "." && name != "..", "the recorded name is a file name");
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        require(b != '/' && b != '\\' && b >= 32 && b != 127, "the recorded name has no separator or control byte");
    }
}

void requireUnhideOutcome(JobResult result, const QuietServices& ui, const JobState& state)
{
    if (result == JobResult::Done) {
        // A restore reported as done must show no message and leave a file of the original size,
        // which is then removed for the next run.
        require(ui.shown.empty() && fileLength(state.dataPath) == state.originalSize,
                "a restore reported as done is complete");
        ::unlink(state.dataPath.c_str());
        return;
    }
    // A failed restore leaves nothing at the restore's name and shows one message, plus a second
    // one when a part was kept.
    require(fileLength(state.dataPath) < 0, "a failed restore leaves nothing under the restore's name");
    const bool kept = !state.incompletePath.empty();
    require(ui.shown.size() == (kept ? 2u : 1u), "a failed restore says why, once, and where a part is kept");
    if (kept)
        require(::unlink(state.incompletePath.c_str()) == 0, "the kept part is where the message says");
}

void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz: property broken: %s\n", what);
    std::abort();
}

} // namespace velmoran::fuzz
