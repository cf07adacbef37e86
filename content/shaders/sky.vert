#version 300 es
// The backdrop: one full-screen triangle at the far plane, no vertex buffer.
out float v_height;

void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  // 0 at the bottom of the screen, 1 at the top.
  v_height = corner.y;
  gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
