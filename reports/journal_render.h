// The electronic journal file ("ej.bin": a flags byte, then typed records) rendered as text
// lines, one line per record, in window text (UTF-8). Rendering goes in steps, so a caller can
// show the first screen of lines while the rest of a large journal is still being rendered,
// and can stop between steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "journal_lines.h"
#include "row_sink.h"

namespace reports {

inline constexpr std::string_view kEjFileName = "ej.bin";

// The journal flags bits the renderer reads (the request's flags byte, kept as the file's
// first byte).
inline constexpr uint8_t kEjFlagBarcodes = 0x20;
inline constexpr uint8_t kEjFlagNames = 0x40;

struct JournalOptions {
    bool testMode = false;  // a label line before each record of a known kind
    char dateSep = '.';
    char timeSep = ':';
    // Rendering stops after this many unknown record types in a row: past that point the
    // file is misaligned or damaged and every further line would be garbage.
    size_t unknownRunLimit = 16;
    // Rendering also stops once more than half of the last unknownWindow records (up to 64)
    // are of unknown types: unknown types with a known one now and then between them are
    // misaligned bytes as well, and would otherwise never end a run.
    size_t unknownWindow = 64;
};

enum class JournalEnd {
    Running,       // not finished yet
    Complete,      // every byte rendered
    Empty,         // not even the flags byte
    Truncated,     // a record runs past the end of the file; the whole records before it shown
    UnknownRun,    // stopped after unknownRunLimit unknown types in a row
    UnknownShare,  // stopped: more than half of the last unknownWindow records were unknown
    GridFull,      // the grid took as many lines as it may hold; the lines before offset shown
    Stopped,       // the caller stopped it
};

struct JournalStatus {
    JournalEnd end = JournalEnd::Running;
    size_t lines = 0;    // lines rendered, label lines included
    size_t records = 0;  // known records rendered
    size_t unknown = 0;  // unknown record types met
    size_t offset = 0;   // bytes consumed; where it stopped for Truncated and UnknownRun,
                         // the unknown record that ended it for UnknownShare
    // Empty when the journal was rendered whole; otherwise the message that says why it
    // stopped (window text), for the message log or a dialog.
    std::string message;
    // 0 when complete, 304 for a damaged or empty file, 314 when stopped.
    int code() const;
};

class JournalRenderer {
  public:
    using Beep = std::function<void(int freq_hz, int ms)>;

    // The renderer keeps the file's bytes. beep sounds (150 Hz, 30 ms) at the first unknown
    // record type of the file, never again for the same file.
    explicit JournalRenderer(std::vector<uint8_t> data, JournalOptions options = {},
                             Beep beep = {});

    // Renders whole records into out until max_lines more lines are there or the file has
    // ended. True while there is more to render.
    bool renderSome(JournalLines& out, size_t max_lines);
    // Ends the rendering where it stands (JournalEnd::Stopped).
    void stop();

    bool done() const { return status_.end != JournalEnd::Running; }
    const JournalStatus& status() const { return status_; }
    size_t size() const { return data_.size(); }
    size_t offset() const { return pos_; }

  private:
    void finish(JournalEnd end, std::string message);
    void noteRecord(bool unknown);
    void renderRecord(std::string& out, uint8_t kind, uint8_t variant, const uint8_t* p);

    std::vector<uint8_t> data_;
    JournalOptions options_;
    Beep beep_;
    JournalStatus status_;
    size_t pos_ = 0;
    size_t unknownRun_ = 0;
    size_t runStart_ = 0;
    // The last records, one bit each (1: unknown), newest in bit 0.
    uint64_t recent_ = 0;
    size_t recentUnknown_ = 0;
    bool started_ = false;
    bool beeped_ = false;
    bool names_ = false;
    bool barcodes_ = false;
};

// The payload length of a record type under the given flags byte; -1 for a type the renderer
// does not know (another kind, or a variant not listed for its kind).
int JournalPayloadSize(uint8_t kind, uint8_t variant, uint8_t flags);

// Renders the whole file at once.
JournalStatus RenderJournal(std::vector<uint8_t> data, const JournalOptions& options,
                            JournalLines& out, JournalRenderer::Beep beep = {});

// Renders in chunks of chunkLines lines and hands each chunk over as soon as it is ready (the
// first one is the first screen). The handler may move the lines out; it gets the bytes
// rendered so far and the file's size, and returns false to stop the rendering.
using JournalChunk = std::function<bool(JournalLines& lines, size_t bytesDone, size_t bytesTotal)>;
JournalStatus RenderJournalChunks(std::vector<uint8_t> data, const JournalOptions& options,
                                  const JournalChunk& chunk, JournalRenderer::Beep beep = {},
                                  size_t chunkLines = 4096);

// The grid's rows for rendered lines: the line number (from firstNumber), then the line.
void JournalRows(const JournalLines& lines, size_t firstNumber, RowSink& sink);
// The title row of the journal grid: " #" and the line column's title.
std::vector<std::string> JournalTitles();

// The whole file as bytes; false with the system's reason when it cannot be read.
bool LoadFileBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes,
                   std::string* error = nullptr);

}  // namespace reports
