#include "showresults.h"
#include "thresholds.h"

#include <benchmark/benchmark.h>

int main() {}
