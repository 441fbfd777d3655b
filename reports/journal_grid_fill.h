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

  signals:
    // The fill has ended, whichever way.
    void ended();

  private:
    // The grid still ends with the empty row after the last line put in.
    bool gridIsOurs() const;
    void slice();
    void append();
    void finish();

    std::unique_ptr<JournalRenderer> renderer_;
    JournalLines lines_;
    GridHost host_;
    Finished finished_;
    std::size_t number_ = 1;  // number (and row) of the next line
    QTimer* timer_;
};

}  // namespace reports
