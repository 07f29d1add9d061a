#pragma once
// Counts the heap allocations of a test program. Linking
// allocation_counter.cpp into a test executable replaces the global
// operator new for that whole executable; tests compare the count before
// and after the code that must not allocate.

long AllocationCount();
