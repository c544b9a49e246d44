/*
 * Checks whether a picked path is a readable, non-empty regular file, reports its size, describes
 * what a scan found, and runs the character scan itself. RunCharacterScan reads the file in 64 KiB
 * blocks through a SourceDecoder, marking each decoded byte value and counting lines. It publishes
 * byte progress through the shared ImportProgress and ends with one client report once the file is
 * closed. DescribeSourceFacts later turns the SourceFacts that the scan left in progress.source
 * into text.
 */
#include "import/character_scan.h"

#include "base/count_text.h"
#include "import/source_encoding.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

namespace tavlon {

std::string SourceFileProblem(const std::filesystem::path& source) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // status follows links, so a link to nothing comes back as not_found and gets the missing-file
    // message.
    const fs::file_type type = fs::status(source, ec).type();
    switch (type) {
    case fs::file_type::regular:
        break;
    case fs::file_type::not_found:
        return kProblemLoadingFileMessage;
    case fs::file_type::directory:
        return kSourceIsFolderMessage;
    case fs::file_type::character:
    case fs::file_type::block:
        return "It is a device, not a file.";
    case fs::file_type::fifo:
        return "It is a pipe (FIFO), not a file.";
    case fs::file_type::socket:
        return "It is a socket, not a file.";
    default: // a folder on the way that may not be entered, a loop of links
        return "The file cannot be read: " + (ec ? ec.message() : "unknown kind of file") + ".";
    }
    const std::uintmax_t size = fs::file_size(source, ec);
    if (ec)
        return "The file cannot be read: " + ec.message() + ".";
    if (size == 0)
        return kEmptySourceMessage;
    // The kind and size cannot show whether the process may read the file, so the file is opened
    // once and closed again at once.
    std::FILE* f = std::fopen(source.c_str(), "rb");
    if (!f)
        return std::string("The file cannot be read: ") + std::strerror(errno) + ".";
    std::fclose(f);
    return {};
}

std::optional<std::uint64_t> SourceFileSize(const std::filesystem::path& source) {
    // Every check is repeated, so a size comes back only for a readable, non-empty regular file;
    // an empty file yields nothing, never 0.
    if (!SourceFileProblem(source).empty())
        return std::nullopt;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(source, ec);
    if (ec)
        return std::nullopt;
    return size;
}

std::string DescribeSourceFacts(const SourceFacts& facts, std::uint8_t charSet, bool wholeFile) {
    std::string said = EncodingName(facts.encoding, charSet);
    if (!wholeFile)
        return said;
    said += ", " + CountOf(facts.lines, "line");
    // The trailing "..." appears once the examples reach SourceDecoder::kLackingExamples, since
    // more lacking characters may then exist than are listed.
    if (facts.lacking != 0)
        said += "; " + CountOf(facts.lacking, "character") + " that " + CodePageName(charSet) +
                " lacks will be left out: " + ListCharacters(facts.lackingExamples) +
                (facts.lackingExamples.size() < SourceDecoder::kLackingExamples ? "" : "...");
    return said;
}

void RunCharacterScan(const std::filesystem::path& source, bool wholeFile, std::uint8_t charSet,
                      ImportProgress& progress, ImportClient& client) {
    // Stays all zero when the file cannot be opened or in first-N mode, so OnScanEnded then
    // reports nothing present.
    PresentChars present{};
    SourceFacts& facts = progress.source;
    // Cleared first so counts from an earlier scan do not carry into this one.
    facts = {};
    facts.encoding = DetectSourceFileEncoding(source);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(source.c_str(), "rb"),
                                                         &std::fclose);
    if (file && wholeFile) {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(source, ec);
        // A size that cannot be read leaves the limit at 0, so Percent shows 0 for the whole scan.
        progress.limit.store(ec ? 0 : size, std::memory_order_relaxed);
        SourceDecoder decoder(facts.encoding, charSet);
        std::vector<char> block(1 << 16);
        std::string text;
        std::uint64_t pos = 0;
        // Starts as a newline so that a file decoding to nothing counts no extra line.
        char last = '\n';
        while (!progress.cancel.load(std::memory_order_relaxed)) {
            const std::size_t got = std::fread(block.data(), 1, block.size(), file.get());
            text.clear();
            // A zero read at end of file or on a read error lets Finish flush what the decoder
            // still holds before the loop stops.
            if (got == 0)
                decoder.Finish(text);
            else
                decoder.Decode(std::string_view(block.data(), got), text);
            for (const char c : text) {
                present[static_cast<unsigned char>(c)] = 1;
                facts.lines += c == '\n';
            }
            if (!text.empty())
                last = text.back();
            if (got == 0)
                break;
            pos += got;
            progress.progress.store(pos, std::memory_order_relaxed);
        }
        // A last line without a newline still counts: "a\nb" has one newline, plus one, giving 2.
        facts.lines += last != '\n';
        facts.lacking = decoder.Lacking();
        facts.lackingExamples = decoder.LackingExamples();
    }
    // Closed before the end report, as every run's files must be closed by then.
    file.reset();
    // Read again after the loop, so a cancel that arrives after the last block still ends with
    // OnScanCancelled.
    const bool cancelled = progress.cancel.load(std::memory_order_relaxed) != 0;
    progress.running.store(0, std::memory_order_relaxed);
    if (cancelled)
        client.OnScanCancelled();
    else
        client.OnScanEnded(present);
}

} // namespace tavlon
