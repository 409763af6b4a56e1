// Proves that no copy of the password stays behind: not in the shared state after
// clearSecrets (its bytes, its strings' whole buffers, its key tables), and not in any
// buffer a hide or unhide job gives back to the heap. Its own binary, as it replaces the
// global operator new and delete to look at every block the jobs free.
#include "FrameBuilder.h"
#include "HeaderReader.h"
#include "HideJobs.h"
#include "HostileFiles.h"
#include "Paths.h"
#include "RecordingServices.h"
#include "TempDir.h"
#include "UnhideJobs.h"
#include "JobState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

namespace {

// Every block carries its size in front of it, so that a freed block can be searched.
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

// What freed blocks are searched for while armed; fixed storage, since the search runs
// inside operator delete.
std::atomic<bool> gArmed{false};
char gSecret[256];
std::size_t gSecretLength = 0;
std::atomic<int> gFreedWithSecret{0};

void* allocate(std::size_t size)
{
    auto* base = static_cast<unsigned char*>(std::malloc(size + kBlockHeader));
    if (base == nullptr)
        return nullptr;
    std::memcpy(base, &size, sizeof size);
    return base + kBlockHeader;
}

void release(void* p) noexcept
{
    if (p == nullptr)
        return;
    auto* base = static_cast<unsigned char*>(p) - kBlockHeader;
    std::size_t size = 0;
    std::memcpy(&size, base, sizeof size);
    if (gArmed && gSecretLength > 0 && ::memmem(p, size, gSecret, gSecretLength) != nullptr)
        ++gFreedWithSecret;
    std::free(base);
}

} // namespace

void* operator new(std::size_t size)
{
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    release(p);
}

using namespace velmoran;
using namespace velmoran::test;

namespace {

// Long enough that every std::string copy of it lives on the heap, where it is searched.
const std::string kPassword = "a rather long password, 7f3a9c41 at its heart";

// Counts the freed blocks that hold the password while it lives.
class FreedBlockWatch {
public:
    explicit FreedBlockWatch(const std::string& secret)
    {
        std::memcpy(gSecret, secret.data(), secret.size());
        gSecretLength = secret.size();
        gFreedWithSecret = 0;
        gArmed = true;
    }
    ~FreedBlockWatch() { gArmed = false; }
    int found() const { return gFreedWithSecret; }
};

bool holds(const void* data, std::size_t size, const std::string& secret)
{
    return ::memmem(data, size, secret.data(), secret.size()) != nullptr;
}

// Every byte of the state that could hold a copy: the object itself (short strings live
// inside it), each string's whole buffer, the key tables.
bool stateHolds(const JobState& s, const std::string& secret)
{
    if (holds(&s, sizeof s, secret))
        return true;
    for (const std::string* str : {&s.dataPath, &s.dataFileName, &s.carrierPath, &s.carrierFileName, &s.password})
        if (holds(str->data(), str->capacity(), secret))
            return true;
    return false;
}

TEST(Secrets, TheWatchSeesAFreedCopy)
{
    int found = 0;
    {
        FreedBlockWatch watch(kPassword);
        {
            const std::string copy = kPassword;
        }
        found = watch.found();
    }
    EXPECT_EQ(found, 1);
}

TEST(Secrets, ClearSecretsLeavesNoCopyInTheState)
{
    for (const std::string& password : {kPassword, std::string("Short5")}) {
        TempDir dir;
        writeFile(dir.file("data.bin"), mixedData(3000));
        JobState state;
        state.doEncrypt = true;
        state.password = password;
        state.dataPath = dir.file("data.bin");
        state.dataFileName = "data.bin";
        state.originalSize = 3000;
        state.carrierPath = dir.file("data.vef");
        RecordingServices ui;
        ASSERT_EQ(encryptToFile(hideRequestFor(state), state.cipher, ui), JobResult::Done);
        // The search finds what is there: the password field and the key table hold it.
        ASSERT_TRUE(stateHolds(state, password));

        clearSecrets(state);
        EXPECT_FALSE(stateHolds(state, password)) << password;
        EXPECT_FALSE(stateHolds(state, dir.path().string())) << "a path survived";
        const CipherState zero{};
        EXPECT_EQ(std::memcmp(&state.cipher, &zero, sizeof zero), 0) << "the key tables survived";
    }
}

enum class Job { Encrypt, HideInSamples, HideInText };

struct Route {
    const char* name;
    Job job;
    CarrierKind kind;
    int bits;
};

void PrintTo(const Route& r, std::ostream* os)
{
    *os << r.name;
}

const Route kRoutes[] = {
    {"Vef", Job::Encrypt, CarrierKind::EncryptedFile, 0},
    {"Samples", Job::HideInSamples, CarrierKind::Unsupported, 8},
    {"Text", Job::HideInText, CarrierKind::Text, 0},
};

class JobBuffers : public ::testing::TestWithParam<Route> {};

// Hides and restores, with the watch on from the first job to the end of the last; the
// state's own password field is the one copy allowed, and it is never freed here.
TEST_P(JobBuffers, HoldNoPasswordWhenTheyAreFreed)
{
    const Route& r = GetParam();
    TempDir dir;
    const Bytes data = mixedData(25000);
    writeFile(dir.file("data.bin"), data);
    const std::string carrier = dir.file(r.job == Job::Encrypt ? "data.vef" : "carrier");
    if (r.job == Job::HideInSamples)
        writeFile(carrier, Bytes(400000, 0x10));
    if (r.job == Job::HideInText) {
        std::string text;
        for (int k = 0; k < 30000; ++k)
            text += "line " + std::to_string(k) + "\r\n";
        writeFile(carrier, text);
    }

    JobState hide;
    hide.doEncrypt = true;
    hide.doHide = r.job != Job::Encrypt;
    hide.carrierKind = r.kind;
    hide.carrierBits = static_cast<std::uint8_t>(r.bits);
    hide.carrierSize =
        r.job == Job::HideInText ? 29999 : static_cast<std::int64_t>(std::filesystem::file_size(dir.file("data.bin")));
    if (r.job == Job::HideInSamples)
        hide.carrierSize = 400000;
    hide.dataPath = dir.file("data.bin");
    hide.dataFileName = "data.bin";
    hide.originalSize = static_cast<std::int64_t>(data.size());
    hide.carrierPath = carrier;
    hide.password = kPassword;
    RecordingServices ui;

    JobState unhide;
    int found = 0;
    {
        FreedBlockWatch watch(kPassword);
        bool hidden = false;
        if (r.job == Job::Encrypt)
            hidden = encryptToFile(hideRequestFor(hide), hide.cipher, ui) == JobResult::Done;
        else if (r.job == Job::HideInSamples)
            hidden = hideInBinaryCarrier(hideRequestFor(hide), hide.cipher, ui) == JobResult::Done;
        else
            hidden = hideInTextCarrier(hideRequestFor(hide), hide.cipher, ui) == JobResult::Done;
        ASSERT_TRUE(hidden) << ui.messages.size();

        unhide.carrierPath = carrier;
        unhide.carrierKind = r.kind;
        unhide.carrierBits = static_cast<std::uint8_t>(r.bits);
        unhide.isEncryptedFile = r.job == Job::Encrypt;
        unhide.doEncrypt = true;
        ASSERT_EQ(readHiddenHeader(unhide, hide.password), HiddenHeaderOutcome::Done);
        unhide.dataPath = dir.file("restored");
        JobResult restored = JobResult::Failed;
        if (r.job == Job::Encrypt)
            restored = decryptFromFile(unhide, ui);
        else if (r.job == Job::HideInSamples)
            restored = unhideFromBinaryCarrier(unhide, ui);
        else
            restored = unhideFromTextCarrier(unhide, ui);
        ASSERT_EQ(restored, JobResult::Done);
        found = watch.found();
    }
    EXPECT_EQ(readFile(dir.file("restored")), data);
    EXPECT_EQ(found, 0) << "blocks freed with the password in them";
}

INSTANTIATE_TEST_SUITE_P(Routes, JobBuffers, ::testing::ValuesIn(kRoutes),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
