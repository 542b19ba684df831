#pragma once

#include <string>

// The caption rows of oxbeam_drive: oxbeam_drive caption ROUNDS BENCH REFERENCE.
int captionRows(int rounds, const std::string &benchProgram, const std::string &referenceProgram);
