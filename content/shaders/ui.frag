#version 300 es
precision mediump float;

in vec2 v_uv;
in vec2 v_local;

uniform sampler2D u_texture;
uniform vec4 u_color;
// 1: the texture is a glyph atlas whose red channel is coverage.
uniform float u_coverageFromRed;
// 0..1 of a radial fill, clockwise from the top; 1 draws everything.
uniform float u_radialFill;

out vec4 fragColor;

void main() {
  if (u_radialFill < 1.0) {
    vec2 d = v_local - vec2(0.5);
    // Angle from the top, clockwise on screen (v_local.y grows downwards).
    float angle = atan(d.x, -d.y);
    if (angle < 0.0) angle += 6.28318530718;
    if (angle > u_radialFill * 6.28318530718) discard;
  }
  vec4 t = texture(u_texture, v_uv);
  vec4 texel = u_coverageFromRed > 0.5 ? vec4(1.0, 1.0, 1.0, t.r) : t;
  fragColor = u_color * texel;
}
