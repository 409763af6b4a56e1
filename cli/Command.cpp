/*
 * Provides the option sets that several verbs share: the password source and the quiet flag, and
 * the carrier geometry for a format the tool does not recognise. A command's setUp attaches them
 * to its subcommand, binding them to fields the command owns. CLI11 fills those fields while it
 * parses the command line.
 */
#include "Command.h"

#include "HeaderSize.h"
#include "MessageIds.h"
#include "Messages.h"

#include <CLI/CLI.hpp>

#include <limits>

namespace velmoran::cli {

void Command::addCommonOptions(CLI::App& sub, CommonOptions& options)
{
    auto* file = sub.add_option("--password-file", options.passwordFile,
                                "Read the password from the first line of FILE (without its line break)")
                     ->type_name("FILE");
    auto* fromStdin = sub.add_flag("--password-stdin", options.passwordStdin,
                                   "Read the password from the first line of standard input");
    // Only one password source may be named; giving both fails the parse.
    file->excludes(fromStdin);
    sub.add_flag("-q,--quiet", options.quiet, "Show no progress");
}

void Command::addGeometryOptions(CLI::App& sub, GeometryOptions& options)
{
    // The bit depth is limited at parse time to the four widths listed, so any other number is a
    // parse error.
    auto* bits = sub.add_option("--bits", options.bits, "Bits per sample of a carrier of unsupported format")
                     ->type_name("N")
                     ->check(CLI::IsMember({8, 16, 24, 32}));
    // Read as text and parsed here: the library's own number parsing would take "0x2c" and a
    // leading "0" as other bases, and a negative number as a huge one.
    auto* header = sub.add_option_function<std::string>(
                          "--header",
                          [&options](const std::string& text) {
                              // The only upper bound here is the largest int64, because the
                              // carrier's size is not known until the file is read. Any entry that
                              // is not a whole number is rejected with the tool's own message.
                              const HeaderSizeEntry entry = readHeaderSize(text, HeaderSizeReading::WholeNumber,
                                                                           std::numeric_limits<std::int64_t>::max());
                              if (entry.status != HeaderSizeEntry::Status::Size)
                                  throw CLI::ValidationError(formatMessage(msg::kCliHeaderSizeNotANumber, text));
                              options.header = entry.size;
                          },
                          "Bytes before the first sample of a carrier of unsupported format")
                      ->type_name("N");
    // Each option requires the other, so one without the other fails the parse. As a result,
    // GeometryOptions::given, which tests bits alone, also means a header was read.
    bits->needs(header);
    header->needs(bits);
}

} // namespace velmoran::cli
