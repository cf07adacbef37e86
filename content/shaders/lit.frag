#version 300 es
// The house look: soft lambert from each light, a sky/ground hemisphere
// ambient, and a faint rim so shapes read against the pale background.
precision highp float;

const int kMaxLights = 8;
const int kMaxOccluders = 16;  // RenderFrame::kMaxOccluders

in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_shadowCoord;

uniform vec3 u_cameraPosition;
// Scene ambient colour times its intensity (levels dim and restore it).
uniform vec3 u_ambient;
uniform int u_lightCount;
// xyz: direction the light travels (directional) or position (point).
uniform vec4 u_lightVector[kMaxLights];
// rgb: colour times intensity; a: range in metres (point lights).
uniform vec4 u_lightColor[kMaxLights];

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _EmissionColor;
#ifdef _SNOW_SPLAT
// Snow: the paint map's red (marks painted by the trail painters) shows the
// trail colour, pressed into the snow.
uniform sampler2D _Splat;
uniform vec4 _TrailColor;
#endif

// 1: light 0 casts shadows through u_shadowMap; 0: no shadows this frame.
uniform float u_shadowStrength;
uniform highp sampler2DShadow u_shadowMap;
uniform vec2 u_shadowTexel;

// Bodies and props as spheres (xyz centre, w radius): a soft contact shadow.
uniform int u_occluderCount;
uniform vec4 u_occluders[kMaxOccluders];
// A sphere (xyz, radius w) holding every occluder's reach.
uniform vec4 u_occluderBounds;

out vec4 fragColor;

// How much of the first sun reaches this point, 0..1: a 3 x 3 grid of
// hardware-filtered taps, so the shadow's edge is soft.
float SunVisibility(vec3 n, vec3 toSun) {
  if (u_shadowStrength <= 0.0) return 1.0;
  vec3 coord = v_shadowCoord.xyz / v_shadowCoord.w;
  if (coord.x <= 0.0 || coord.x >= 1.0 || coord.y <= 0.0 || coord.y >= 1.0 || coord.z >= 1.0) return 1.0;
  // Slope-scaled bias keeps lit faces from shadowing themselves.
  float bias = 0.0015 + 0.004 * (1.0 - clamp(dot(n, toSun), 0.0, 1.0));
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      lit += texture(u_shadowMap, vec3(coord.xy + vec2(x, y) * u_shadowTexel * 1.5, coord.z - bias));
    }
  }
  return mix(1.0, lit / 9.0, u_shadowStrength);
}

// How much light the nearby bodies leave this point, 0..1: each sphere's
// analytic occlusion (its solid angle, weighted by how squarely it faces the
// surface), faded out by four radii so the darkening stays local. A convex
// body's own surface faces away from its centre and is left alone.
float BodyOcclusion(vec3 p, vec3 n) {
  float open = 1.0;
  vec3 fromBounds = p - u_occluderBounds.xyz;
  if (u_occluderCount == 0 || dot(fromBounds, fromBounds) > u_occluderBounds.w * u_occluderBounds.w) return open;
  for (int i = 0; i < kMaxOccluders; ++i) {
    if (i >= u_occluderCount) break;
    vec3 d = u_occluders[i].xyz - p;
    float r = u_occluders[i].w;
    float l2 = max(dot(d, d), 1e-6);
    // Beyond four radii it adds nothing: most of the screen skips the rest.
    if (l2 > 16.0 * r * r) continue;
    float l = sqrt(l2);
    float facing = clamp(dot(n, d) / l, 0.0, 1.0);
    float occlusion = facing * min(r * r / l2, 1.0) * (1.0 - smoothstep(2.0 * r, 4.0 * r, l));
    open *= 1.0 - 0.75 * occlusion;
  }
  return open;
}

void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec4 albedo = _Color * texture(_MainTex, v_uv);
#ifdef _SNOW_SPLAT
  float trail = clamp(texture(_Splat, v_uv).r, 0.0, 1.0);
  albedo.rgb = mix(albedo.rgb, _TrailColor.rgb, trail);
#endif
  vec3 toEye = normalize(u_cameraPosition - v_worldPosition);

  // Hemisphere: surfaces facing up get the full ambient, facing down 75 %.
  vec3 light = u_ambient * mix(0.75, 1.0, n.y * 0.5 + 0.5);
  for (int i = 0; i < kMaxLights; ++i) {
    if (i >= u_lightCount) break;
    vec3 toLight;
    float attenuation = 1.0;
    if (u_lightVector[i].w == 0.0) {
      toLight = -normalize(u_lightVector[i].xyz);
    } else {
      vec3 offset = u_lightVector[i].xyz - v_worldPosition;
      float distance = length(offset);
      toLight = offset / max(distance, 1e-4);
      float fade = clamp(1.0 - distance / u_lightColor[i].a, 0.0, 1.0);
      attenuation = fade * fade;
    }
    // Wrapped lambert: the terminator is soft, the shadow side never black.
    // 0.65 keeps a full sun plus the ambient near 1 on a surface facing it.
    float wrapped = max((dot(n, toLight) + 0.5) / 1.5, 0.0);
    if (i == 0) attenuation *= SunVisibility(n, toLight);
    light += u_lightColor[i].rgb * (0.65 * wrapped * attenuation);
  }

  // The contact shadow takes most of the ambient and some of the sun, so it
  // reads in the sunlit floor as well as in the shade.
  light *= mix(1.0, BodyOcclusion(v_worldPosition, n), 0.85);
  vec3 color = albedo.rgb * light;
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
  color += rim * 0.18 * (u_ambient + albedo.rgb * 0.5);
#ifdef _EMISSION
  color += _EmissionColor.rgb;
#endif
  // A soft shoulder above 0.8 so a bright sun and ambient together tint
  // pale surfaces instead of blowing them out to white.
  vec3 over = max(color - 0.8, 0.0);
  color = min(color, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
  fragColor = vec4(color, albedo.a);
}
