// bench-table: measures, in the folder that bench-documents has filled, and prints the table. It
// takes Google Benchmark's options, and fails if a reach is missed.

#include <cstdio>
#include <exception>

#include "bench/table.h"
#include "core/core_library.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  try {
    const gvf::StCoreLibrary core;
    gvf::bench::Table table;
    AddPlacingRows(table);
    AddBlendingRows(table);
    AddLayerCountRow(table);
    AddVectorMaskRows(table);
    AddDropShadowRow(table);
    AddJPEGRows(table);
    AddEditingRows(table);
    AddBlurRows(table);
    AddTransformRows(table);
    AddSliceRow(table);
    AddEXIFRow(table);
    AddMapSheetRows(table);
    AddImageMapRow(table);
    AddWritingRows(table);
    AddWebReadingRows(table);
    AddReadingRows(table);
    table.Measure();
    return table.Print() ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench-table: %s\n", error.what());
    return 2;
  }
}
