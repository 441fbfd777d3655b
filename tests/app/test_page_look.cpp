// The look the pages share: a group switched off is the page colour with grey text, switched
// on the window colour with the window text colour, and the paint shows on screen.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>
#include <QtTest>

#include "page_look.h"

using app::PageLook;

namespace {

// A point of the background above the frame, beside the title.
QColor Painted(QWidget* w) {
    const QImage img = w->grab().toImage();
    return img.pixelColor(img.width() - 3, 1);
}

}  // namespace

class PageLookTest : public QObject {
    Q_OBJECT
  private slots:
    void pageColour() {
        QCOMPARE(PageLook::kColor, QColor(0xDC, 0xDC, 0xDC));
        QWidget page;
        page.resize(40, 30);
        PageLook::PaintPage(&page);
        QVERIFY(page.autoFillBackground());
        QCOMPARE(page.palette().color(QPalette::Window), PageLook::kColor);
        QCOMPARE(Painted(&page), PageLook::kColor);
    }

    // Off, on and off again: each switch paints the whole state, whatever came before.
    void groupOnAndOff() {
        QGroupBox group("Block");
        auto* v = new QVBoxLayout(&group);
        auto* label = new QLabel("text");
        v->addWidget(label);
        group.resize(120, 80);
        const QPalette standard = group.style()->standardPalette();
        for (bool on : {false, true, false, true}) {
            PageLook::PaintGroup(&group, on);
            QVERIFY(group.autoFillBackground());
            const QColor fill = on ? standard.color(QPalette::Base) : PageLook::kColor;
            const QColor text =
                on ? standard.color(QPalette::Active, QPalette::WindowText) : QColor(Qt::gray);
            QCOMPARE(group.palette().color(QPalette::Window), fill);
            QCOMPARE(group.palette().color(QPalette::WindowText), text);
            QCOMPARE(PageLook::Fill(&group, on), fill);
            // The labels inside take the group's text colour.
            QCOMPARE(label->palette().color(QPalette::WindowText), text);
            QCOMPARE(Painted(&group), fill);
        }
    }

    // A field is filled through its base colour, any other widget through its window colour;
    // the text stays as it was.
    void fillOnly() {
        QLineEdit edit;
        QWidget panel;
        const QColor text = edit.palette().color(QPalette::Text);
        PageLook::PaintFill(&edit, PageLook::kColor);
        PageLook::PaintFill(&panel, PageLook::kColor);
        QCOMPARE(edit.palette().color(QPalette::Base), PageLook::kColor);
        QCOMPARE(edit.palette().color(QPalette::Text), text);
        QCOMPARE(panel.palette().color(QPalette::Window), PageLook::kColor);
        QVERIFY(edit.autoFillBackground() && panel.autoFillBackground());
        QLabel label("unit");
        const QColor back = label.palette().color(QPalette::Window);
        PageLook::PaintText(&label, false);
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::gray));
        QCOMPARE(label.palette().color(QPalette::Window), back);
    }
};

QTEST_MAIN(PageLookTest)
#include "test_page_look.moc"
