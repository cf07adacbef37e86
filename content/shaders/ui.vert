#version 300 es
// UI quads and glyphs, laid out in the item's pixels; u_pixelToClip places
// them on the screen (screen canvases) or in the world (world canvases).
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
// Where the vertex sits inside its rect, 0..1 (for radial fills).
layout(location = 2) in vec2 a_local;

uniform mat4 u_pixelToClip;

out vec2 v_uv;
out vec2 v_local;

void main() {
  v_uv = a_uv;
  v_local = a_local;
  gl_Position = u_pixelToClip * vec4(a_position, 0.0, 1.0);
}
