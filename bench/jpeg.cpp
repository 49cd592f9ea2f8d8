// The JPEG codec, each side a whole process: gvf-jpeg against the JPEG tools.

#include <filesystem>
#include <limits>

#include "bench/documents.h"
#include "bench/table.h"

namespace gvf::bench {
namespace {

// Their plain C path, without the vector code that they select at run time.
const std::vector<std::string> kPlainC = {"JSIMD_FORCENONE=1"};
// Every decoding side below names this one output, so after a run it holds whichever picture was
// written last.
constexpr char kDecoded[] = "photo-out.ppm";
// Kept apart from the other encoder's file, because the size row reads both once the encoders have
// run.
constexpr char kOurs[] = "photo-ours.jpg";
constexpr char kTheirs[] = "photo-theirs.jpg";

// NaN, which leaves the row out, for a file that a filtered run never wrote.
double Megabytes(const char* file) {
  std::error_code missing;
  // The overload with an error code reports a missing file there instead of throwing, so the size
  // means something only after that check.
  const auto bytes = std::filesystem::file_size(file, missing);
  // Decimal megabytes: 2,500,000 bytes give 2.5.
  return missing ? std::numeric_limits<double>::quiet_NaN() : bytes / 1e6;
}

}  // namespace

// The comparisons are passed as lambdas because main calls Measure only after this function has
// returned. The references they use must therefore name measurements that outlive this call.
void AddJPEGRows(Table& table) {
  Group& photo = table.AddGroup("jpeg/decode", kProgramRuns);
  const Measurement& decode = AddProgramSide(
      photo, "jpeg/decode", {GVF_JPEG_TOOL_PATH, "decode", kPhotoFile, kDecoded}, {}, kDecoded);
  // Both djpeg sides of this group run these same words and differ only in the environment, so the
  // gap between them comes from the vector code.
  const std::vector<std::string> djpeg = {"djpeg",    "-dct",   "fast",    "-nosmooth",
                                          "-outfile", kDecoded, kPhotoFile};
  const Measurement& theirDecode = AddProgramSide(photo, "jpeg/djpeg", djpeg, kPlainC, kDecoded);
  const Measurement& theirFastDecode =
      AddProgramSide(photo, "jpeg/djpeg-simd", djpeg, {}, kDecoded);
  photo.AddRow(
      "`gvf-jpeg decode`, 12 Mpx baseline 4:2:0 to PPM, against `djpeg -dct fast "
      "-nosmooth` with `JSIMD_FORCENONE=1`",
      {Reach::kAtMost, 1.0}, [&] { return CompareTimes(decode, theirDecode); });
  photo.AddRow("the same, against `djpeg` with its vector code", {Reach::kAtMost, 5.0},
               [&] { return CompareTimes(decode, theirFastDecode); });

  Group& waves = table.AddGroup("jpeg/decode-waves", kProgramRuns);
  const Measurement& wavesDecode =
      AddProgramSide(waves, "jpeg/decode-waves",
                     {GVF_JPEG_TOOL_PATH, "decode", kWavesFile, kDecoded}, {}, kDecoded);
  // The options repeat those of the photo's djpeg, so that the two groups differ in the picture
  // and not in the work asked for. Change them together.
  const Measurement& theirWavesDecode = AddProgramSide(
      waves, "jpeg/djpeg-waves",
      {"djpeg", "-dct", "fast", "-nosmooth", "-outfile", kDecoded, kWavesFile}, kPlainC, kDecoded);
  waves.AddRow(
      "`gvf-jpeg decode`, 12 Mpx of slow waves at quality 90 (our encoder, baseline 4:2:0) to "
      "PPM, against `djpeg -dct fast -nosmooth` with `JSIMD_FORCENONE=1`",
      {Reach::kAtMost, 1.0}, [&] { return CompareTimes(wavesDecode, theirWavesDecode); });

  Group& encoding = table.AddGroup("jpeg/encode", kProgramRuns);
  const Measurement& encode = AddProgramSide(encoding, "jpeg/encode",
                                             {GVF_JPEG_TOOL_PATH, "encode", kPhotoImage, kOurs,
                                              "--quality", "75", "--optimize", "--sample", "420"});
  // No sampling is named here, since cjpeg halves the colour channels both ways by default, which
  // is the 420 that our side asks for.
  const Measurement& theirEncode = AddProgramSide(
      encoding, "jpeg/cjpeg",
      {"cjpeg", "-quality", "75", "-optimize", "-outfile", kTheirs, kPhotoImage}, kPlainC);
  encoding.AddRow(
      "`gvf-jpeg encode --quality 75 --optimize --sample 420`, the same picture, against "
      "`cjpeg -quality 75 -optimize` with `JSIMD_FORCENONE=1`",
      {Reach::kAtMost, 1.0}, [&] { return CompareTimes(encode, theirEncode); });
  // The quality scales differ, so the sizes are shown beside the times.
  encoding.AddRow("its file's size, against theirs", {Reach::kAtMost, 4.0}, [&] {
    // Read when the row is worked out, not when it is added, as the encoders have yet to write the
    // files at that point.
    return Comparison{Megabytes(kOurs), Megabytes(kTheirs), "MB"};
  });
}

}  // namespace gvf::bench
