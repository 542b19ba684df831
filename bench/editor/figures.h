#pragma once

// The in-process figures; each prints its rows.
namespace figures {

void drag(int moves);
// One drag on a document with one control, with the instruction counter
// collecting only over the moves, for a run under callgrind.
void dragUnderCallgrind(int controls, int moves);
void placement(int runs);
// The second placement of new documents, then placements in a pool of 1000,
// each set counted on its own, for a run under callgrind.
void placementUnderCallgrind(int runs);
void grid(int runs);
void persistence(int runs);

} // namespace figures
