# The TEI reader as a whole process over the files given, to time beside
# `vekxml wf --namespaces` of the same files.
vek_add_bench(bench_tei_read SOURCES bench_tei_read.cpp LIBS vek_importer_tei)

# ImportCtsRepository over generated repositories of a growing number of
# works: the time a work takes, and whether it stays linear.
vek_add_bench(bench_import SOURCES bench_import.cpp LIBS vek_importer)
