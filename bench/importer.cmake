# The TEI reader as a whole process over the files given, to time beside
# `vekxml wf --namespaces` of the same files.
vek_add_bench(bench_tei_read SOURCES bench_tei_read.cpp LIBS vek_importer_tei)
