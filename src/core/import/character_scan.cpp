#include "import/character_scan.h"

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
    std::FILE* f = std::fopen(source.c_str(), "rb");
    if (!f)
        return std::string("The file cannot be read: ") + std::strerror(errno) + ".";
    std::fclose(f);
    return {};
}

std::optional<std::uint64_t> SourceFileSize(const std::filesystem::path& source) {
    if (!SourceFileProblem(source).empty())
        return std::nullopt;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(source, ec);
    if (ec)
        return std::nullopt;
    return size;
}

void RunCharacterScan(const std::filesystem::path& source, bool wholeFile, ImportProgress& progress,
                      ImportClient& client) {
    PresentChars present{};
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(source.c_str(), "rb"),
                                                         &std::fclose);
    if (file && wholeFile) {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(source, ec);
        progress.limit.store(ec ? 0 : size, std::memory_order_relaxed);
        std::vector<unsigned char> block(1 << 16);
        std::uint64_t pos = 0;
        while (!progress.cancel.load(std::memory_order_relaxed)) {
            const std::size_t got = std::fread(block.data(), 1, block.size(), file.get());
            if (got == 0)
                break;
            for (std::size_t i = 0; i < got; ++i)
                present[block[i]] = 1;
            pos += got;
            progress.progress.store(pos, std::memory_order_relaxed);
        }
    }
    file.reset();
    const bool cancelled = progress.cancel.load(std::memory_order_relaxed) != 0;
    progress.running.store(0, std::memory_order_relaxed);
    if (cancelled)
        client.OnScanCancelled();
    else
        client.OnScanEnded(present);
}

} // namespace tavlon
