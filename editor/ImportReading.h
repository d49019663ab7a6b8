// The editor's import reads its sources here, for the dialog's preview and for the import
// itself alike, as brivlo-base import reads them; and says, as the tool does, why a source
// cannot be imported.
#pragma once

#include <QString>
#include <QStringList>

#include "bases/BaseImport.h"
#include "editor/EditorDialogs.h"

namespace editor {

// The request's files in its format, with its tier and columns. An unknown format or a bad
// list of columns is a failure of the sources.
bases::ImportSources ReadForImport(const ImportRequest& request);

// "FILE:LINE:COLUMN: error: TEXT" (or warning; no column when the line says enough), as
// brivlo-base import prints a note.
QString ImportNoteLine(const bases::ImportMessage& message);

// Why the sources give nothing to import, in Russian: a file that cannot be read, the sources'
// first errors, questions without a tier, or no question at all. Empty when they can be
// imported. tried: said after the import («ничего не добавлено»), else before it.
QString WhyNothingImports(const bases::ImportSources& sources, bool tried = true);

}  // namespace editor
