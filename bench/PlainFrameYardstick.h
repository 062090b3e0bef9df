// The yardstick of the 3D frame benchmarks, timed in turns with the frames it stands beside: the
// least any renderer pays for a frame of the view, the whole view filled once by one textured,
// mipmapped, fogged quad in a single draw. It is not a rival that draws the same battle (no other
// renderer draws this game's battles): it gives the scale of what the machine's GL costs. And the processor time of the whole program (all its
// threads, the rasteriser's among them), which holds against the machine's load where wall-clock
// milliseconds do not.
#pragma once

#include <GL/gl.h>

#include <ctime>
#include <vector>

namespace benchyardstick {

inline double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The yardstick frame: a 256 x 256 mipmapped texture repeated 16 times across a quad that covers the
// view, trilinear, with linear fog and the depth test on, one draw. GL state and the texture
// binding the renderer keeps are put back after each frame.
class CPlainFrameYardstick {
 public:
  CPlainFrameYardstick() {
    std::vector<unsigned char> texels(256 * 256 * 3);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<unsigned char>((i * 2654435761u) >> 24);
    GLint nOld = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &nOld);
    glGenTextures(1, &m_nTexture);
    glBindTexture(GL_TEXTURE_2D, m_nTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(nOld));
  }
  ~CPlainFrameYardstick() { glDeleteTextures(1, &m_nTexture); }
  CPlainFrameYardstick(const CPlainFrameYardstick&) = delete;
  CPlainFrameYardstick& operator=(const CPlainFrameYardstick&) = delete;

  void Draw(int nWidth, int nHeight) const {
    GLint nOld = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &nOld);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, nWidth, nHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, -1.0f);
    glFogf(GL_FOG_END, 2.0f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_nTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(0, 0, 0);
    glTexCoord2f(16, 0);
    glVertex3f(1, 0, 0);
    glTexCoord2f(16, 16);
    glVertex3f(1, 1, 0);
    glTexCoord2f(0, 16);
    glVertex3f(0, 1, 0);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(nOld));
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
  }

 private:
  GLuint m_nTexture = 0;
};

}  // namespace benchyardstick
