#pragma once

#include <string>

namespace velmoran::cli {

// A message of the shared string table as the command line shows it: the sentences that
// speak of the wizard's buttons and options ("the 'Browse' button", "Click 'OK'", the
// option "Backup carrier file", 'Next' and 'Back') are left out, as the command line has
// none of them. The wizard shows the table's texts as they are.
std::string commandLineWording(const std::string& text);

} // namespace velmoran::cli
