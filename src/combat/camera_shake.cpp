/*
 * Runs a shake as two scheduled calls: a repeating tick that moves the camera and a single stop
 * that cancels it. Both are scheduled by name, so those strings must match the operations
 * registered below.
 */
#include "combat/camera_shake.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "persistence/save_system.h"

void CameraShake::Awake() {
  if (!mainCam) mainCam = engine::Camera::main(engine());
  if (!mainCam) log().Warning("CameraShake: no camera to shake");
  ::Save loadedData;
  if (SaveSystem* saveSystem = SaveSystem::Instance()) saveSystem->Load(loadedData);
  // Read once on waking; without a save system the default of Save applies.
  reduceMotion_ = loadedData.reduceMotion;
}

void CameraShake::Shake(float amt, float length) {
  if (reduceMotion_) return;
  shakeAmount = amt;
  InvokeRepeating("BeginShake", 0.0f, kTickSeconds);
  Invoke("StopShake", length);
}

void CameraShake::BeginShake() {
  if (shakeAmount <= 0.0f || !mainCam) return;
  engine::Transform* camera = mainCam->transform();
  const glm::vec3 position = camera->position();
  // Maps the random draw to both sides of zero: with an amount of 0.1, a draw of 0.25 gives -0.05.
  const float offsetX = random().value() * shakeAmount * 2.0f - shakeAmount;
  const float offsetY = random().value() * shakeAmount * 2.0f - shakeAmount;
  camera->position({position.x + offsetX, position.y + offsetY, position.z});
}

void CameraShake::StopShake() {
  CancelInvoke("BeginShake");
  if (mainCam) mainCam->transform()->localPosition(glm::vec3(0.0f));
}

ENGINE_OPERATIONS(CameraShake) {
  ops.Add("BeginShake", &CameraShake::BeginShake);
  ops.Add("StopShake", &CameraShake::StopShake);
}
