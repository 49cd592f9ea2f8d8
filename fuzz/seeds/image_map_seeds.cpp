/*
 * Builds one seed with a list of image maps and one with a rollover, both through the document's
 * own writers. The list passes through a resource set and is taken out as plug-in resource "miml"
 * 1; the rollover goes through a stream into a buffer.
 */
#include "format/resources/image_resource_set.h"
#include "foundation/bytes/four_cc.h"
#include "fuzz/seeds/seeds.h"
#include "streams/ports/vm_buffer_port.h"
#include "streams/write_stream.h"
#include "web/imagemaps/image_map_list.h"
#include "web/imagemaps/rollover.h"

namespace gvf::fuzz {

Seeds ImageMapSeeds() {
  Seeds seeds;
  CImageMapList maps;
  CImageMap rect(GRect(1, 2, 30, 40));
  rect.SetURL(UnicodeString("https://example.test/"));
  rect.SetAltTag(UnicodeString("a"));
  maps.Add(rect);
  maps.AddCircle(GEllipse({5, 5, 25, 25}));
  maps.AddPolygon(GPolygon({{0, 0}, {9, 0}, {4, 8}}));
  maps.AddShared(Quellmark::MakeRef<CPolygonalImageMap>(7, 40.0f));
  ImageResourceSet resources;
  WriteImageMapListResource(resources, maps);
  seeds["records-and-descriptor"] = BytesOf(resources.GetPluginResource(FourCC("miml"), 1));

  Rollover rollover;
  rollover.AppendState(RolloverState(3));
  // State 9 exists before the name and the remote slice that refer to it.
  rollover.AppendState(RolloverState(9));
  rollover.SetFrameSetOfKind(EWhichState::kOver, 3);
  rollover.SetCustomName(9, UnicodeString("Hover"));
  rollover.AddRemoteSlice(9, 12);
  VMBuffer buffer;
  {
    VMBufferPort port(&buffer, true);
    SWriteStream stream(port);
    rollover.Write(stream);
    // Whatever the stream still holds must reach the buffer before its bytes are taken below.
    stream.Flush();
  }
  seeds["rollover"] = BytesOf(ImageResourceData(buffer));
  return seeds;
}

}  // namespace gvf::fuzz
