/*
 * Runs a modal dialog for picking one existing file and turns both a cancel and an empty selection
 * into nullopt.
 */
#include "open_file_dialog.h"

#include <QFileDialog>
#include <QStringList>

#include "page_host.h"

namespace reports {

std::optional<QString> AskOpenFile(app::PageHost& form, const OpenFileAsk& ask) {
    QFileDialog dialog(form.dialogParent(), ask.title, ask.folder, ask.filter);
    dialog.setObjectName(QString::fromLatin1(ask.objectName));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // An empty proposal is skipped, so the dialog starts in the folder with no file preselected.
    if (!ask.proposal.isEmpty()) dialog.selectFile(ask.proposal);
    form.desktop().runModal(dialog);
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return files.first();
}

}  // namespace reports
