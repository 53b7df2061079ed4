// Makes the program's compiled-in resources (help pages) available; call
// once before the first window is made.
#pragma once

void InitLorvaneResources();
