#include "gui/open_file_dialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QStringList>

namespace torineo {

namespace {

QString filterName(const FileTypeFilter& filter) {
    return QString::fromStdString(filter.label) + " (" + QString::fromStdString(filter.pattern) + ")";
}

// The list shows the files whose names match the chosen filter's patterns
// (blank-separated, as in the filter's name).
void listFilesOf(QFileDialog& dialog, const std::vector<FileTypeFilter>& filters, const QString& chosenName) {
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (files == nullptr) return;
    for (const FileTypeFilter& filter : filters) {
        if (filterName(filter) == chosenName) {
            files->setNameFilters(QString::fromStdString(filter.pattern).split(u' ', Qt::SkipEmptyParts));
            return;
        }
    }
}

}  // namespace

std::optional<QString> pickFileToOpen(const QString& title, const QString& folder,
                                      const std::vector<FileTypeFilter>& filters) {
    QFileDialog dialog(nullptr, title, folder);
    // The platforms' own dialogs take the pattern out of the filter's name
    // with the same ASCII-only rule; this one lets the patterns be set.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    QStringList names;
    for (const FileTypeFilter& filter : filters) names << filterName(filter);
    dialog.setNameFilters(names);
    if (!names.isEmpty()) listFilesOf(dialog, filters, names.front());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &filters](const QString& name) { listFilesOf(dialog, filters, name); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

}  // namespace torineo
