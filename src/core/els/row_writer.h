#pragma once
// ElsRowWriter: the result rows of a search written to a stream as they arrive, one line per
// result (Location, Proximity, Line, Skips, tab-separated, as the result list shows them), as
// one JSON array, or as a CSV table or HTML page of those columns (report/table_text.h). Rows are
// formatted straight into one buffer that goes to the stream in large pieces, so a search of
// millions of results neither holds them nor pays a stream call per field.

#include "els/els_result.h"
#include "report/table_text.h"

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

namespace tavlon {

class ElsRowWriter {
public:
    enum class Format { kRows, kJson, kCsv, kHtml };

    // head gives a CSV table its columns, an HTML page its title and lines about the search;
    // the ELS columns when it has none.
    ElsRowWriter(std::ostream& out, Format format, const ResultTable& head = {});
    ElsRowWriter(const ElsRowWriter&) = delete;
    ElsRowWriter& operator=(const ElsRowWriter&) = delete;
    // Hands on the rows written so far; a JSON array is closed only by Finish.
    ~ElsRowWriter() { Drain(); }

    void Write(const ElsResult& result);
    // Ends the JSON array (an empty one when nothing was written) or the table, with the
    // lines of after below an HTML table, and hands the rest of the buffer to the stream.
    // Writing after Finish is an error of the caller.
    void Finish(const std::vector<std::string>& after = {});
    std::size_t Rows() const { return rows_; }

private:
    void WriteRow(const ElsResult& result);
    // The proximity column of r, made once for the rows of one rectangle.
    const std::string& ProximityOf(const ElsResult& r);
    void WriteJson(const ElsResult& result);
    void Drain();
    void PutProximity(const ElsResult& result);

    std::ostream& out_;
    Format format_;
    std::unique_ptr<TableWriter> table_; // CSV and HTML
    std::vector<std::string> cells_;
    std::string buffer_;
    std::size_t rows_ = 0;
    bool finished_ = false;
    std::string proximity_; // the proximity column of the last rectangle written
    int proximityWidth_ = 0;
    int proximityHeight_ = 0;
};

} // namespace tavlon
