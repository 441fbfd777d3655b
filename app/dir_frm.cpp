/*
 * Lets the user pick a folder from a tree and keeps the chosen path in a label. Each change of the
 * current tree item writes its path to that label, and folder() reads it back from there. The path
 * is copied to the "chosenFolder" property when a folder is set from code and again when OK is
 * pressed. Because the file model loads in the background, the start folder is shown again as
 * directories arrive.
 */
#include "dir_frm.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace app {

TDirFrm::TDirFrm(const QString& start, QWidget* parent) : QDialog(parent) {
    setObjectName("DirFrm");
    setWindowTitle(QString::fromUtf8("Вибір каталога"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QString::fromUtf8("Папки : ")));
    result_ = new QLabel;
    result_->setObjectName("DirResult");
    v->addWidget(result_);
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath("/");
    tree_ = new QTreeView;
    tree_->setObjectName("DirBox");
    tree_->setModel(model_);
    // Column 0, the name, stays visible; the file details are of no use here.
    for (int c = 1; c < model_->columnCount(); ++c) tree_->hideColumn(c);
    tree_->header()->hide();
    v->addWidget(tree_, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QString::fromUtf8("Вибрати"));
    ok->setObjectName("btOk");
    auto* cancel = new QPushButton(QString::fromUtf8("Відміна"));
    cancel->setObjectName("btCancel");
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) { result_->setText(model_->filePath(i)); });
    // The tree fills in the background: once the folders on the way are read, show the start
    // folder again, unless the user has moved on meanwhile.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString&) {
        if (result_->text() == start_) showFolder(start_);
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        setProperty("chosenFolder", folder());
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // This comes after the connections and the model setup, since showing the folder relies on
    // both.
    setFolder(start);
    // A fixed dialog border: the size does not change.
    setFixedSize(420, 480);
}

QString TDirFrm::folder() const {
    return result_->text();
}

void TDirFrm::setFolder(const QString& path) {
    // The cleaned form has no trailing slash, so "C:/a/" becomes "C:/a" and compares equal to the
    // path the model reports in the directoryLoaded handler.
    start_ = QDir::cleanPath(path);
    showFolder(start_);
    // showFolder does nothing for a path the model cannot find, so the label is set here as well.
    result_->setText(start_);
    // The property holds the start folder from the beginning, even after a cancel; callers need
    // the dialog result to tell the two apart.
    setProperty("chosenFolder", folder());
}

void TDirFrm::showFolder(const QString& path) {
    const QModelIndex i = model_->index(path);
    if (!i.isValid()) return;
    // Every ancestor is opened, up to the invalid index above the top item, so that the folder's
    // row can be seen.
    for (QModelIndex p = i.parent(); p.isValid(); p = p.parent()) tree_->expand(p);
    tree_->setCurrentIndex(i);
    tree_->scrollTo(i, QAbstractItemView::PositionAtCenter);
}

}  // namespace app
