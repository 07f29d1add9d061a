#pragma once
// Counts the heap bytes a benchmark program holds. Linking heap_counter.cpp
// into a benchmark replaces the global operator new and delete of that
// whole executable; a benchmark reads the count before and after building
// what it measures.

long long LiveHeapBytes();
