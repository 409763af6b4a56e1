#pragma once

#include "Command.h"
#include "TerminalServices.h"

#include <string>

namespace velmoran::cli {

enum class PasswordUse {
    Choose, // hiding or encrypting: asked twice on a terminal, the password rules apply
    Enter,  // unhiding: asked once, any non-empty password
};

// Reads the password from --password-file, --password-stdin or the terminal, and checks
// it by the rules of its use. Shows what went wrong and returns the exit status: done,
// failed (unreadable, refused by the rules), or a usage error when there is no source.
int readPassword(const CommonOptions& options, TerminalServices& ui, PasswordUse use, std::string& password);

} // namespace velmoran::cli
