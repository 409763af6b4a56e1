#pragma once

#include "../engine/EngineHarness.h"
#include "WizardHarness.h"

#include <string>
#include <vector>

namespace velmoran::test {

// The unhide side's tests: a data file in a folder of its own ("orig"), so that the name
// the restore page proposes (the recorded name in the test folder) is free, and sources
// to unhide from, written by the engine's hide jobs.
class UnhideTest : public WizardTest {
protected:
    void SetUp() override;

    // Writes `bytes` as `name` in the test folder and hides the data file in it with the
    // geometry `carrier` gives. Returns the path.
    std::string hiddenIn(const std::string& name, const std::vector<std::uint8_t>& bytes, const Carrier& carrier,
                         const std::string& password);
    // The same for a supported carrier, with the geometry identification finds in it.
    std::string hiddenIn(const std::string& name, const std::vector<std::uint8_t>& bytes, const std::string& password);
    // A carrier's geometry as the unhide side's identification sees it.
    static Carrier identified(const std::string& path);
    // Encrypts the data file into `name` in the test folder; returns the path.
    std::string encryptedAs(const std::string& name, const std::string& password);

    // From the start page through the file page (and the unsupported-carrier page when
    // `geometry` is given) and the password page, to the restore-name page.
    void toRestoreName(const std::string& source, const std::string& password, bool wipe = false,
                       const Carrier* geometry = nullptr);

    std::vector<std::uint8_t> data;
    std::string dataPath;
};

} // namespace velmoran::test
