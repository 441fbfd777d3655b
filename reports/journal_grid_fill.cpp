#include "journal_grid_fill.h"

#include <QElapsedTimer>
#include <QTimer>
#include <string>
#include <string_view>

#include "window_messages.h"

namespace reports {
namespace {

// Lines rendered between two looks at the clock.
constexpr std::size_t kBatchLines = 1024;

}  // namespace

JournalGridFill::JournalGridFill(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &JournalGridFill::slice);
}

JournalGridFill::~JournalGridFill() = default;

void JournalGridFill::start(const GridHost& host, std::vector<uint8_t> data,
                            const JournalOptions& options, bool titles, JournalRenderer::Beep beep,
                            Finished finished) {
    stop();
    host_ = host;
    finished_ = std::move(finished);
    ReportGrid& grid = *host_.grid;
    grid.clear();
    if (titles) {
        const std::vector<std::string> t = JournalTitles();
        grid.setRow(0, std::span<const std::string>(t));
    }
    number_ = 1;
    gridBytes_ = 0;
    renderer_ = std::make_unique<JournalRenderer>(std::move(data), options, std::move(beep));
    // The first screen at once; the view can be used while the rest is rendered.
    lines_.clear();
    renderer_->renderSome(lines_, kFirstLines);
    append();
    if (renderer_->done() || full()) {
        finish();
        return;
    }
    host_.notify(Fit::Autosize);
    timer_->start();
}

void JournalGridFill::stop() {
    timer_->stop();
    finished_ = {};
    lines_.clear();
    if (!renderer_) return;
    renderer_->stop();
    renderer_.reset();
    emit ended();
}

void JournalGridFill::append() {
    ReportGrid& grid = *host_.grid;
    RowFn sink([this, &grid](Cells cells) {
        grid.setRow(static_cast<int>(number_), cells);
        grid.addRow();
        gridBytes_ += kRowBytes;
        for (std::string_view c : cells) gridBytes_ += c.size();
        ++number_;
    });
    JournalRows(lines_, number_, sink);
    lines_.clear();
}

bool JournalGridFill::gridIsOurs() const {
    const ReportGrid& grid = *host_.grid;
    // After 200 lines number_ is 201 and the grid has 202 rows: row 0, the 200 lines and the empty
    // row.
    return grid.rowCount() == static_cast<int>(number_) + 1 && grid.colCount() >= 2;
}

void JournalGridFill::slice() {
    if (!renderer_) return;
    // Someone else has cleared or reshaped the grid meanwhile: it is no longer the journal's.
    if (!gridIsOurs()) {
        stop();
        return;
    }
    if (!renderer_->done()) {
        QElapsedTimer clock;
        clock.start();
        do {
            renderer_->renderSome(lines_, kBatchLines);
            append();
        } while (!renderer_->done() && !full() && clock.elapsed() < kSliceMs);
    }
    if (!renderer_->done() && !full()) {
        host_.notify(Fit::None);
        timer_->start();
        return;
    }
    finish();
}

void JournalGridFill::finish() {
    JournalStatus status = renderer_->status();
    if (!renderer_->done()) {
        // Stopped by the limit: every line rendered is in the grid, the rest of the file not.
        status.end = JournalEnd::GridFull;
        status.offset = renderer_->offset();
        std::string msg(texts::WText(texts::WMsg::EjGridFull));
        const std::string args[] = {std::to_string(status.lines), std::to_string(status.records),
                                    std::to_string(status.offset),
                                    std::to_string(renderer_->size()),
                                    std::to_string((maxBytes_ + (std::size_t{1} << 20) - 1) >> 20)};
        for (size_t i = 0; i < std::size(args); ++i) {
            const std::string key = "%" + std::to_string(i + 1);
            const size_t at = msg.find(key);
            if (at != std::string::npos) msg.replace(at, key.size(), args[i]);
        }
        status.message = std::move(msg);
    }
    Finished finished = std::move(finished_);
    renderer_.reset();
    finished_ = {};
    host_.notify(Fit::Autosize);
    emit ended();
    if (finished) finished(status);
}

}  // namespace reports
