/*
 * Builds the about dialog once in its constructor and then reacts to two kinds of event. The
 * constructor lays out three overlaid pictures, at most one of them visible, beside a column of
 * text labels, and registers the dialog as event filter on the notice label. From then on
 * eventFilter makes that label behave like a link and emits linkActivated, leaving the opening of
 * the address to whoever is connected. The version text made by AboutFileVer goes into both a
 * label and the window title.
 */
#include "about_box.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>

#include "main_form.h"

namespace app {

using texts::WMsg;

namespace {

// The three pictures of the box, one per register family.
QPixmap picture(int which) {
    // The size matches the label that shows it, so nothing is rescaled. The argument indexes the
    // colour table unchecked and must be 0 to 2.
    QPixmap pm(195, 195);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(0x2E, 0x7D, 0x32), QColor(0x15, 0x65, 0xC0),
                              QColor(0x6A, 0x1B, 0x9A)};
    p.setBrush(colours[which]);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(25, 70, 145, 95, 12, 12);
    p.setBrush(QColor(0xF5, 0xF5, 0xF5));
    p.setPen(QPen(Qt::darkGray, 2));
    p.drawRect(55, 25, 85, 55);
    p.setPen(QPen(Qt::white, 1));
    for (int r = 0; r < 3; ++r) {
        // Twelve keys inside the body: the last one (r = 2, c = 3) starts at x = 45 + 84 = 129, y
        // = 136.
        for (int c = 0; c < 4; ++c) p.drawRect(45 + c * 28, 100 + r * 18, 20, 12);
    }
    return pm;
}

}  // namespace

QString TAboutBox::AboutFileVer() {
    // The build puts the project's version in; it has four parts, as a file version has.
    QStringList parts = QString::fromLatin1(TALVEXIO_VERSION).split('.');
    while (parts.size() < 4) parts << "0";
    return parts.mid(0, 4).join('.');
}

TAboutBox::TAboutBox(const QString& model, int model_idx, QWidget* parent) : QDialog(parent) {
    setObjectName("AboutBox");
    setWindowTitle(QString::fromUtf8("Про програму"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto* g = new QGridLayout(this);

    const char* const pics[] = {"ProgramIcon1", "ProgramIcon2", "ProgramIcon3"};
    // Models 1 and 2 share the first picture. The -1 for other indexes matches no i in the loop
    // below, so all pictures stay hidden.
    const int shown = model_idx == 1 || model_idx == 2 ? 0
                      : model_idx == 3                 ? 1
                      : model_idx == 4                 ? 2
                                                       : -1;
    for (int i = 0; i < 3; ++i) {
        auto* pic = new QLabel;
        pic->setObjectName(pics[i]);
        pic->setFixedSize(195, 195);
        pic->setScaledContents(true);
        pic->setPixmap(picture(i));
        pic->setVisible(i == shown);
        // All three share one cell area spanning rows 0 to 5, which works because at most one is
        // visible.
        g->addWidget(pic, 0, 0, 6, 1);
    }
    // The labels are created without a parent; adding them to the dialog's layout makes the dialog
    // their owner.
    auto label = [&](const char* name, const QString& text, int row) {
        auto* l = new QLabel(text);
        l->setObjectName(name);
        g->addWidget(l, row, 1);
        return l;
    };
    label("lb_ecrtyp", model, 0);
    label("ProductName", QString(), 1);
    const QString ver = AboutFileVer();
    label("Version", "version " + ver, 2);
    label("Comments", "Control & Data Exchange", 3);
    label("Lbyear", "2013", 4);
    notice_ = label("lbNotice", W(WMsg::MakerNotice), 5);
    notice_->setToolTip(W(WMsg::WebHint));
    notice_->setCursor(Qt::PointingHandCursor);
    QFont f = notice_->font();
    f.setUnderline(true);
    notice_->setFont(f);
    notice_->setMouseTracking(true);
    // A plain QLabel has no signals for enter, leave or click, so the dialog watches its events
    // instead.
    notice_->installEventFilter(this);
    auto* ok = new QPushButton("OK");
    ok->setObjectName("OKButton");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    g->addWidget(ok, 6, 1, Qt::AlignRight);

    setWindowTitle(W(WMsg::Title) + " v" + ver);
    // A fixed dialog border: the box keeps the size its contents need.
    g->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutBox::showEvent(QShowEvent* e) {
    // Subtracting half the box from the screen centre gives the top-left corner: centre (960, 520)
    // and half size (200, 150) move it to (760, 370).
    QDialog::showEvent(e);
    // Centred on the screen, not on the window.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

// Hovering swaps the notice for the address and leaving restores it. Events are passed on to the
// base class, not swallowed here.
bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == notice_) {
        switch (event->type()) {
            case QEvent::Enter:
                notice_->setText(W(WMsg::MakerWebAddress));
                notice_->setStyleSheet("color: blue");
                break;
            case QEvent::Leave:
                notice_->setText(W(WMsg::MakerNotice));
                notice_->setStyleSheet("color: black");
                break;
            case QEvent::MouseButtonRelease:
                emit linkActivated(W(WMsg::MakerWebAddress));
                break;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace app
