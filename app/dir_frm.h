// The folder chooser: a folder tree opened on the start folder, the chosen path, "Вибрати" and
// "Відміна". The chosen folder is in the property "chosenFolder" after it closes with OK.
#pragma once

#include <QDialog>

class QFileSystemModel;
class QLabel;
class QTreeView;

namespace app {

class TDirFrm : public QDialog {
    Q_OBJECT

  public:
    explicit TDirFrm(const QString& start, QWidget* parent = nullptr);
    QString folder() const;
    void setFolder(const QString& path);

  private:
    void showFolder(const QString& path);

    QString start_;
    QFileSystemModel* model_ = nullptr;
    QTreeView* tree_ = nullptr;
    QLabel* result_ = nullptr;
};

}  // namespace app
