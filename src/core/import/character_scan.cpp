#include "import/character_scan.h"

#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

namespace tavlon {

std::optional<std::uint64_t> SourceFileSize(const std::filesystem::path& source) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec))
        return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(source, ec);
    if (ec || size == 0)
        return std::nullopt;
    if (std::FILE* f = std::fopen(source.c_str(), "rb")) {
        std::fclose(f);
        return size;
    }
    return std::nullopt;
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
