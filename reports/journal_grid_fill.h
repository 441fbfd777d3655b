// Renders a journal into the report grid in slices from the event loop, so a large journal
// never holds up the window: the first screen of rows is in the grid before start() returns,
// the rest follows a slice at a time, and the view is told after every slice.
#pragma once

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "grid_host.h"
#include "journal_lines.h"
#include "journal_render.h"

class QTimer;

namespace reports {

class JournalGridFill : public QObject {
    Q_OBJECT

  public:
    using Finished = std::function<void(const JournalStatus& status)>;

    // Lines of the first slice (the first screen), and the time one later slice may take.
    static constexpr std::size_t kFirstLines = 200;
    static constexpr int kSliceMs = 12;
    // What the journal's rows may take in the grid: past it the fill ends with a message that
    // says how much was shown. A file of the smallest records would otherwise make 16 million
    // rows of 32 MB.
    static constexpr std::size_t kMaxGridBytes = std::size_t{256} << 20;
    // The grid's own cost of a row beside its text: the row, its cell offsets, the heap's share.
    static constexpr std::size_t kRowBytes = 48;

    explicit JournalGridFill(QObject* parent = nullptr);
    ~JournalGridFill() override;

    // Stops a running fill, clears the grid and renders data into it: the titles (when asked)
    // in row 0, then one row a line (its number from 1, the line), and the grid's empty row at
    // the end. finished runs once the journal is rendered or rendering stopped on its own
    // (a record cut short, a run of unknown records, an empty file).
    void start(const GridHost& host, std::vector<uint8_t> data, const JournalOptions& options,
               bool titles, JournalRenderer::Beep beep, Finished finished);
    // Ends a running fill where it stands; its finished is not called. The rows rendered so
    // far stay in the grid. A fill also ends so when it finds the grid changed by someone else.
    void stop();
    bool running() const { return renderer_ != nullptr; }
    // The limit of the next fills (kMaxGridBytes unless set).
    void setMaxGridBytes(std::size_t bytes) { maxBytes_ = bytes; }
    // What the rows of the current or last fill take, as counted against the limit.
    std::size_t gridBytes() const { return gridBytes_; }

  signals:
    // The fill has ended, whichever way.
    void ended();

  private:
    // The grid still ends with the empty row after the last line put in.
    bool gridIsOurs() const;
    void slice();
    void append();
    // The grid holds as much as it may: the fill ends there.
    bool full() const { return gridBytes_ >= maxBytes_; }
    void finish();

    std::unique_ptr<JournalRenderer> renderer_;
    JournalLines lines_;
    GridHost host_;
    Finished finished_;
    std::size_t number_ = 1;  // number (and row) of the next line
    std::size_t maxBytes_ = kMaxGridBytes;
    std::size_t gridBytes_ = 0;
    QTimer* timer_;
};

}  // namespace reports
