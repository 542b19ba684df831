#pragma once

#include <string>
#include <vector>

// oxbeam_launch open RUNS EDITOR REFERENCE DIRECTORY COUNT...: the editor
// started with a form file against the bare QUiLoader program started with
// the same file, DIRECTORY/open0.ui (the empty form) and open<COUNT>.ui,
// all taking turns; prints the rows.
int runOpen(int runs, const std::string &editor, const std::string &reference, const std::string &directory,
            const std::vector<int> &counts);
