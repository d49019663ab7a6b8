// The import's dialog: the files, their format (for CSV the columns, as brivlo-base import
// --columns names them) and the tier for questions that do not say theirs; how such a file is
// read, with a small file laid out so; and the first questions of the chosen files as they will
// be imported, with what the reader said, before «Импортировать».
#pragma once

#include <QDialog>
#include <QTimer>

#include "editor/EditorDialogs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace editor {

class ImportDialog : public QDialog {
    Q_OBJECT

  public:
    // The questions shown before the import.
    static constexpr int kShownQuestions = 5;

    explicit ImportDialog(const QString& baseName, QWidget* parent = nullptr);

    // As if chosen with «Выбрать…»: the preview shows them at once.
    void SetFiles(const QStringList& files);
    ImportRequest Request() const;

  private:
    void ChooseFiles();
    void FormatChosen();
    void ColumnsChosen();
    void ColumnNamesEdited();
    // The words and the sample of the format and columns chosen; false when the columns cannot
    // be read.
    bool Describe();
    // Reads the files as the import will and shows what it gives.
    void Preview();
    void ShowNotes(const QStringList& lines);

    QStringList files_;
    QLineEdit* filesShown_;
    QComboBox* format_;
    QComboBox* columns_;
    QLineEdit* columnNames_;
    QLabel* columnsLabel_;
    QComboBox* tier_;
    QLabel* words_;
    QPlainTextEdit* sample_;
    QTableWidget* preview_;
    QLabel* summary_;
    QPlainTextEdit* notes_;
    QPushButton* import_;
    QTimer namesPause_;  // the preview waits for a pause in typing the columns
};

}  // namespace editor
