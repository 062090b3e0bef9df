// dravolen-view3d: renders one 3D frame of a battlefield of a data folder to a picture, so a
// person can look at what the OpenGL renderer draws without playing a battle.
//
//   dravolen-view3d [-data DIR] [-zoom N] [-heading DEG] [-tilt DEG] FIELD OUT.bmp
//
// FIELD is a terrain-data name (e.g. bttl_data_TerrainData_Brask_F1); DIR defaults to ".".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine2d/image/MyImage.h"
#include "engine2d/render/GLRenderer.h"
#include "view3d/FieldView.h"

int main(int argc, char** argv) {
  std::string data = ".";
  int zoom = 80;
  float heading = -1000.0f, tilt = 0.0f;
  const char* field = nullptr;
  const char* out = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-data") && i + 1 < argc)
      data = argv[++i];
    else if (!std::strcmp(argv[i], "-zoom") && i + 1 < argc)
      zoom = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "-heading") && i + 1 < argc)
      heading = static_cast<float>(std::atof(argv[++i]));
    else if (!std::strcmp(argv[i], "-tilt") && i + 1 < argc)
      tilt = static_cast<float>(std::atof(argv[++i]));
    else if (!field)
      field = argv[i];
    else if (!out)
      out = argv[i];
  }
  if (!field || !out) {
    std::fprintf(stderr,
                 "usage: dravolen-view3d [-data DIR] [-zoom N] [-heading DEG] [-tilt DEG] FIELD "
                 "OUT.bmp\n");
    return 2;
  }
  view3d::FieldView view;
  std::string error;
  if (!view3d::LoadField(data, field, view, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  CGLRenderer renderer;
  if (!view3d::StartRenderer(renderer, 1024, 768)) {
    std::fprintf(stderr, "no OpenGL display\n");
    return 1;
  }
  view3d::BuildScene(data, view, &renderer, zoom);
  if (!view3d::AddMiniMap(data, view, renderer)) std::fprintf(stderr, "no mini-map picture\n");
  if (heading > -1000.0f) {
    COrientation h;
    h.SetHeading(heading);
    view.scene->SetHeading(h);
  }
  if (tilt != 0.0f) {
    view.scene->SetCameraMode(true);
    view.scene->TiltBy(tilt - view.scene->GetTilt());
  }
  view.scene->PrepareForRendering();
  renderer.Render(view.scene.get());
  CMyImage frame;
  const bool ok = renderer.ReadFrame(&frame) && SUCCEEDED(frame.Save(out));
  view.scene.reset();
  view3d::StopRenderer(renderer);
  if (!ok) {
    std::fprintf(stderr, "cannot write %s\n", out);
    return 1;
  }
  return 0;
}
