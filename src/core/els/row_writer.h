#pragma once
// ElsRowWriter: the result rows of a search written to a stream as they arrive, one line per
// result (Location, Proximity, Line, Skips, tab-separated, as the result list shows them) or as
// one JSON array. Rows are formatted straight into one buffer that goes to the stream in large
// pieces, so a search of millions of results neither holds them nor pays a stream call per
// field.

#include "els/els_result.h"

#include <cstddef>
#include <ostream>
#include <string>

namespace tavlon {

class ElsRowWriter {
public:
    enum class Format { kRows, kJson };

    ElsRowWriter(std::ostream& out, Format format) : out_(out), format_(format) {}
    ElsRowWriter(const ElsRowWriter&) = delete;
    ElsRowWriter& operator=(const ElsRowWriter&) = delete;
    // Hands on the rows written so far; a JSON array is closed only by Finish.
    ~ElsRowWriter() { Drain(); }

    void Write(const ElsResult& result);
    // Ends the JSON array (an empty one when nothing was written) and hands the rest of the
    // buffer to the stream. Writing after Finish is an error of the caller.
    void Finish();
    std::size_t Rows() const { return rows_; }

private:
    void WriteRow(const ElsResult& result);
    void WriteJson(const ElsResult& result);
    void Drain();
    void PutProximity(const ElsResult& result);

    std::ostream& out_;
    Format format_;
    std::string buffer_;
    std::size_t rows_ = 0;
    bool finished_ = false;
    std::string proximity_; // the proximity column of the last rectangle written
    int proximityWidth_ = 0;
    int proximityHeight_ = 0;
};

} // namespace tavlon
