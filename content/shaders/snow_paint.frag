#version 300 es
// The snow trails' brush: the previous paint map (_MainTex) plus one round,
// soft mark of _Color at _Coordinate.xy (texture coordinates). _Size is the
// brush radius in texture units, _Strength how much one mark adds (0..1).
// Marks add up and saturate at 1, so a probe at rest deepens its spot.
precision highp float;

in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _Coordinate;
uniform float _Size;
uniform float _Strength;

out vec4 fragColor;

void main() {
  vec4 previous = texture(_MainTex, v_uv);
  float d = distance(v_uv, _Coordinate.xy);
  float mark = _Strength * (1.0 - smoothstep(0.0, max(_Size, 1e-4), d));
  fragColor = clamp(previous + _Color * mark, 0.0, 1.0);
}
