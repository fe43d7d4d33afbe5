var searchData=
[
  ['rotationcenter_0',['RotationCenter',['../structOrvane_1_1Motion_1_1AngleAdjustment_1_1RotationCenter.html',1,'Orvane::Motion::AngleAdjustment::RotationCenter'],['../structOrvane_1_1Motion_1_1Profile_1_1RotationCenter.html',1,'Orvane::Motion::Profile::RotationCenter']]]
];
