// The goods grid's delegate: the page's builders make it, its handlers post and cancel the
// edit in progress through it.
#pragma once

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

namespace goods {

// The grid's in-place editors: the pick list of the tax column, and a handle on the open
// editor so that an edit in progress can be posted or cancelled from outside the grid.
class GridDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor;
        if (GoodsModel::columnField(index.column()) == Field::Tax) {
            auto* pick = new QComboBox(parent);
            pick->setObjectName("TaxPickList");
            pick->setEditable(true);
            pick->setInsertPolicy(QComboBox::NoInsert);
            pick->addItems({"1", "2", "3", "4", "5", ""});
            editor = pick;
        } else {
            editor = QStyledItemDelegate::createEditor(parent, option, index);
        }
        editor_ = editor;
        return editor;
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        if (editor_ == editor) editor_ = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    bool hasEditor() const { return !editor_.isNull(); }
    void commit() {
        if (QWidget* e = editor_) finish(e, QAbstractItemDelegate::NoHint);
    }
    void revert() {
        if (QWidget* e = editor_) emit closeEditor(e, QAbstractItemDelegate::RevertModelCache);
    }

  protected:
    // Enter and Tab post at once; the edit may take the record out of the view, and then the
    // grid has let go of the editor already.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    finish(editor, QAbstractItemDelegate::SubmitModelCache);
                    return true;
                case Qt::Key_Tab:
                    finish(editor, QAbstractItemDelegate::EditNextItem);
                    return true;
                case Qt::Key_Backtab:
                    finish(editor, QAbstractItemDelegate::EditPreviousItem);
                    return true;
                default:
                    break;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

  private:
    void finish(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
        emit commitData(editor);
        if (editor_ == editor) {
            emit closeEditor(editor, hint);
            return;
        }
        // The record left the view: the grid dropped the editor while posting, but hands it
        // this filter back afterwards. It goes, and the keys go to the grid again.
        editor->removeEventFilter(this);
        if (auto* view = qobject_cast<QWidget*>(parent())) view->setFocus();
    }

    mutable QPointer<QWidget> editor_;
};

}  // namespace goods
