#pragma once

#include <string>

// The journal's rows of oxbeam_drive: oxbeam_drive journal ROUNDS BENCH.
int journalRows(int rounds, const std::string &benchProgram);
