#version 300 es
// A vertical gradient instead of a flat clear: the bottom colour rises into
// the top one, eased so the middle of the screen stays calm.
precision mediump float;

in float v_height;

uniform vec4 u_bottomColor;
uniform vec4 u_topColor;

out vec4 fragColor;

void main() {
  float t = smoothstep(0.0, 1.0, v_height);
  fragColor = vec4(mix(u_bottomColor.rgb, u_topColor.rgb, t), 1.0);
}
