#version 300 es
// Lit surfaces: positions and normals to world space for per-pixel lighting.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;

uniform mat4 u_model;
uniform mat4 u_viewProjection;
uniform mat3 u_normalMatrix;
// Scale in xy, offset in zw: the material's main texture tiling and scroll.
uniform vec4 _MainTex_ST;
// World to shadow-map texture space (0..1 in x, y and depth); orthographic,
// so w stays 1.
uniform mat4 u_shadowMatrix;
// Scene ambient colour times its intensity.
uniform vec3 u_ambient;

out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
out vec3 v_shadowCoord;
// The hemisphere ambient of the front face: facing up the full ambient,
// facing down 75 %. It varies slowly, so per vertex is enough.
out vec3 v_ambient;

void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_worldPosition = world.xyz;
  v_normal = u_normalMatrix * a_normal;
  v_ambient = u_ambient * (0.875 + 0.125 * normalize(v_normal).y);
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_shadowCoord = (u_shadowMatrix * world).xyz;
  gl_Position = u_viewProjection * world;
}
