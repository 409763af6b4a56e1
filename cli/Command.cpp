#include "Command.h"

#include <CLI/CLI.hpp>

namespace velmoran::cli {

void Command::addCommonOptions(CLI::App& sub, CommonOptions& options)
{
    auto* file = sub.add_option("--password-file", options.passwordFile,
                                "Read the password from the first line of FILE (without its line break)")
                     ->type_name("FILE");
    auto* fromStdin = sub.add_flag("--password-stdin", options.passwordStdin,
                                   "Read the password from the first line of standard input");
    file->excludes(fromStdin);
    sub.add_flag("-q,--quiet", options.quiet, "Show no progress");
}

void Command::addGeometryOptions(CLI::App& sub, GeometryOptions& options)
{
    auto* bits = sub.add_option("--bits", options.bits, "Bits per sample of a carrier of unsupported format")
                     ->type_name("N")
                     ->check(CLI::IsMember({8, 16, 24, 32}));
    auto* header =
        sub.add_option("--header", options.header, "Bytes before the first sample of a carrier of unsupported format")
            ->type_name("N")
            ->check(CLI::NonNegativeNumber);
    bits->needs(header);
    header->needs(bits);
}

} // namespace velmoran::cli
