var searchData=
[
  ['removeroute_0',['RemoveRoute',['../AdsRoute_8h.html#a817bf81411f2c26c0f522451ec245f56',1,'Orvane::Motion::Ads']]],
  ['repetitioncountforever_1',['RepetitionCountForever',['../classOrvane_1_1Motion_1_1IO.html#a53cd4145730a5306ef3a3a15618aaa7b',1,'Orvane::Motion::IO']]],
  ['requestprofiledata_2',['RequestProfileData',['../classOrvane_1_1Motion_1_1AngleAdjustment.html#a2c7add7697f79c9d60182f9b1453886f',1,'Orvane::Motion::AngleAdjustment']]],
  ['rotationcenter_3',['RotationCenter',['../structOrvane_1_1Motion_1_1AngleAdjustment_1_1RotationCenter.html',1,'Orvane::Motion::AngleAdjustment::RotationCenter'],['../structOrvane_1_1Motion_1_1Profile_1_1RotationCenter.html',1,'Orvane::Motion::Profile::RotationCenter']]]
];
