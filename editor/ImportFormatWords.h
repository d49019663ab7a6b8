// What the import dialog says of each format it reads: the formats by name, the ready layouts of
// CSV columns, and for each a description with a small file laid out so. The sample is made from
// the layout the reader is given, so a file written as it shows imports as it shows.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace editor {

struct ImportFormatChoice {
    QString name;   // as authoring::FindImportFormat knows it
    QString shown;  // in the dialog's list
};

const std::vector<ImportFormatChoice>& ImportFormatChoices();

// A layout of CSV columns the dialog offers ready made, by the names of brivlo-base import
// --columns; no names for the header row or the six columns.
struct CsvColumnChoice {
    QString shown;
    QStringList names;
};

const std::vector<CsvColumnChoice>& CsvColumnChoices();

// The names of a list such as "question, a1, a2" (what --columns takes); none for a blank list.
QStringList CsvColumnNamesOf(const QString& list);

struct FormatDescription {
    QString words;           // how the file is read, in a few sentences
    QString sample;          // a small file of two questions laid out so
    bool givesTiers = true;  // whether its questions can say their tier
    QString error;           // the columns cannot be read: why, and no words or sample
};

// The format (by name) as the reader takes it; columns for csv as the import is given them.
FormatDescription DescribeFormat(const QString& format, const QStringList& columns);

}  // namespace editor
