#pragma once

#include "shell/journal.h"

class mfrmMain;

// A document's bytes and back without the editor's file format: the
// counters, the members in their order with bounds, visibility and caption
// or text, and the stacking of every control, which is what `DocumentState`
// compares. Documents open into `main`; the file a document is tied to is
// kept beside it. For tests of what carries the bytes (the journal and the
// question at start), whatever the format.
DocumentBytes plainDocumentBytes(mfrmMain *main);
// Ties `doc` to `file`, as a save or an open would.
void tieToFile(frmDesign *doc, const QString &file);
