// vindrel validate-stages: every stage's answer line, replayed as a stroke through the real
// line drawer and judge, must pass; a tap, the line moved off the answer area, a stroke too
// short, one too long and a scribble over the whole picture must each fail. One line per
// stage; exit code 1 when any stage fails or the index lists none, 2 on bad usage.
#pragma once

namespace vindrel {

int RunValidateStages(int argc, char** argv);

}  // namespace vindrel
